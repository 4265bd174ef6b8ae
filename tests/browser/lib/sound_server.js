'use strict';
// A private PulseAudio server with one null sink, for an engine that makes
// sound only through a sound server (Firefox). Nothing of the machine's own
// sound setup is read or changed: no default script (-n), no idle exit, its
// runtime, state and home folders in `folder`, autospawn off for its
// clients, no session bus. stop() ends it.
const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');

const kReadySeconds = 10;

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Resolves to {env, stop()}: env is what a client needs to find it.
async function startSoundServer(folder) {
  for (const sub of ['runtime', 'home', 'state']) {
    fs.mkdirSync(path.join(folder, sub), {recursive: true, mode: 0o700});
  }
  const clientConf = path.join(folder, 'client.conf');
  fs.writeFileSync(clientConf, 'autospawn = no\n');
  const env = {
    XDG_RUNTIME_DIR: path.join(folder, 'runtime'),
    PULSE_RUNTIME_PATH: path.join(folder, 'runtime', 'pulse'),
    PULSE_STATE_PATH: path.join(folder, 'state'),
    PULSE_CLIENTCONFIG: clientConf,
    DBUS_SESSION_BUS_ADDRESS: 'unix:path=' + path.join(folder, 'no-bus'),
  };
  const serverEnv = {...process.env, ...env, HOME: path.join(folder, 'home')};
  delete serverEnv.DISPLAY;
  delete serverEnv.PULSE_SERVER;
  const log = fs.openSync(path.join(folder, 'server.log'), 'w');
  const server = childProcess.spawn('pulseaudio', [
    '--daemonize=no', '--system=false', '-n', '--exit-idle-time=-1', '--use-pid-file=false',
    '--log-target=stderr', '--load=module-null-sink sink_name=grindo_null rate=48000 channels=2',
    '--load=module-native-protocol-unix',
  ], {env: serverEnv, stdio: ['ignore', log, log]});
  let exited = false;
  server.on('exit', () => { exited = true; });
  server.on('error', () => { exited = true; });
  const stop = async () => {
    if (!exited) {
      server.kill('SIGTERM');
      for (let i = 0; i < 50 && !exited; ++i) {
        await sleep(100);
      }
      if (!exited) {
        server.kill('SIGKILL');
      }
    }
    fs.closeSync(log);
  };
  const until = Date.now() + kReadySeconds * 1000;
  for (;;) {
    const info = childProcess.spawnSync('pactl', ['info'], {env: {...serverEnv}, timeout: 5000});
    if (info.status === 0) {
      return {env, stop};
    }
    if (exited || Date.now() > until) {
      await stop();
      throw new Error('the private PulseAudio server did not start: ' +
                      fs.readFileSync(path.join(folder, 'server.log'), 'utf8').slice(-500));
    }
    await sleep(100);
  }
}

module.exports = {startSoundServer};
