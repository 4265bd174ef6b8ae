'use strict';
// The web site in a real browser, every case of cases/ in one headless
// browser, each case in fresh browser contexts on the site served here.
//   node run_cases.js --site DIR --native BUILD [--only NAME] [--keep DIR]
// BUILD is the desktop tree whose replay tool, program and music renderer
// the page is compared with; --only runs the cases whose name holds NAME,
// --keep copies the scratch files (replays, renders) to DIR. Every wait is
// bounded; a failing case says what it saw. Ends with "N passed, N failed".
const {main} = require('./lib/runner.js');

const kSubjects = ['picture', 'keys', 'sound', 'music', 'loading', 'options', 'timing', 'end',
                   'play_again', 'best_score', 'mute_control', 'input_faults', 'share_link',
                   'phone'];

main(kSubjects.flatMap((subject) => require(`./cases/${subject}.js`)));
