#pragma once
// The loader's check of a sound file's first bytes, on its own for tests and
// fuzzing.
namespace rt {

// What the first bytes of a sound file say about it.
enum class SoundFile { Ok, Missing, Unreadable, TooLarge, NotSound };

// Reads the first bytes of the file `name` in the folder `dirFd` (opened
// without blocking on a pipe) and checks that they begin one of the sounds a
// pack may hold. Anything but a regular file in the file's place (a folder,
// a pipe, a device) counts as missing.
SoundFile checkSoundFile(int dirFd, const char* name);

}  // namespace rt
