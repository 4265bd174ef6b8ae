#pragma once

// Makes the music objects, composes the piece and starts it at 180 beats per
// minute; stores a text in pendingError and returns 0 on failure.
int InitMusic();

// Stops the music and releases every music object that exists.
void ReleaseMusic();
