// Tarnwick.dll, the phone emulator that can stand in place of the serial port. All three
// functions are cdecl with C linkage.
//
//   TarnwickInitialize(deliver)  once, after loading: the emulator then hands each frame from
//                                the phone to `deliver`, on a thread of its own.
//   PLPEntryPoint(frame, n, no)  one whole frame from the client; the result is not acted on.
//   TarnwickShutdown()           before the library is freed; no delivery follows it.
#pragma once

// One whole PLP frame, with the sender's packet number.
using TarnwickFrameFunction = int (*)(unsigned char* frame, int length, unsigned long packetNumber);

using TarnwickInitializeFunction = void (*)(TarnwickFrameFunction deliver);
using TarnwickShutdownFunction = void (*)();

inline constexpr const char kTarnwickLibrary[] = "Tarnwick.dll";
inline constexpr const char kTarnwickInitializeName[] = "TarnwickInitialize";
inline constexpr const char kTarnwickEntryPointName[] = "PLPEntryPoint";
inline constexpr const char kTarnwickShutdownName[] = "TarnwickShutdown";
