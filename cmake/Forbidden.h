#pragma once
/// Force-included into every translation unit of the layers above src/platform/: the C library's
/// file, process, socket and environment calls become compile errors naming the platform call to
/// use instead.
///
/// The C library's own headers come first, so that a library header included later (libcurl
/// includes <sys/socket.h>, libstdc++ <stdlib.h>) finds them already read and the macros below
/// never meet a declaration (and <cstdio>'s and <cstdlib>'s #undef lines have run already). The
/// macros are function-like: `using ::getenv;` in <cstdlib> stays valid, every call and every
/// hand-written declaration (`extern "C" FILE* fopen(...)`) does not.
#ifdef __cplusplus
#include <cstdio>
#include <cstdlib>
#endif
#include <dirent.h>
#include <dlfcn.h>
#include <netdb.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>


// Files and folders.
#define fopen(...) _Pragma("GCC error \"fopen is not called above src/platform: use plat::FileHandle or plat::fs::ReadFile\"")
#define freopen(...) _Pragma("GCC error \"freopen is not called above src/platform: use plat::FileHandle\"")
#define fdopen(...) _Pragma("GCC error \"fdopen is not called above src/platform: use plat::FileHandle\"")
#define tmpfile(...) _Pragma("GCC error \"tmpfile is not called above src/platform: use plat::fs::WriteFileAtomic\"")
#define tmpnam(...) _Pragma("GCC error \"tmpnam is not called above src/platform: use plat::fs::WriteFileAtomic\"")
#define mkstemp(...) _Pragma("GCC error \"mkstemp is not called above src/platform: use plat::fs::WriteFileAtomic\"")
#define opendir(...) _Pragma("GCC error \"opendir is not called above src/platform: use plat::fs::List\"")
#define chdir(...) _Pragma("GCC error \"chdir is not called above src/platform: use plat::fs::SetCurrentFolder\"")
#define unlink(...) _Pragma("GCC error \"unlink is not called above src/platform: use plat::fs::Remove\"")
#define rmdir(...) _Pragma("GCC error \"rmdir is not called above src/platform: use plat::fs::RemoveTree\"")
#define dlopen(...) _Pragma("GCC error \"dlopen is not called above src/platform: use a platform service\"")

// Other programs.
#define system(...) _Pragma("GCC error \"system is not called above src/platform: use plat::StartProcess\"")
#define popen(...) _Pragma("GCC error \"popen is not called above src/platform: use plat::StartProcess\"")
#define fork(...) _Pragma("GCC error \"fork is not called above src/platform: use plat::StartProcess\"")
#define vfork(...) _Pragma("GCC error \"vfork is not called above src/platform: use plat::StartProcess\"")
#define execl(...) _Pragma("GCC error \"execl is not called above src/platform: use plat::StartProcess\"")
#define execle(...) _Pragma("GCC error \"execle is not called above src/platform: use plat::StartProcess\"")
#define execlp(...) _Pragma("GCC error \"execlp is not called above src/platform: use plat::StartProcess\"")
#define execv(...) _Pragma("GCC error \"execv is not called above src/platform: use plat::StartProcess\"")
#define execve(...) _Pragma("GCC error \"execve is not called above src/platform: use plat::StartProcess\"")
#define execvp(...) _Pragma("GCC error \"execvp is not called above src/platform: use plat::StartProcess\"")
#define execvpe(...) _Pragma("GCC error \"execvpe is not called above src/platform: use plat::StartProcess\"")
#define fexecve(...) _Pragma("GCC error \"fexecve is not called above src/platform: use plat::StartProcess\"")
#define posix_spawn(...) _Pragma("GCC error \"posix_spawn is not called above src/platform: use plat::StartProcess\"")
#define posix_spawnp(...) _Pragma("GCC error \"posix_spawnp is not called above src/platform: use plat::StartProcess\"")

// Sockets and names.
#define socket(...) _Pragma("GCC error \"socket is not called above src/platform: use plat::net\"")
#define socketpair(...) _Pragma("GCC error \"socketpair is not called above src/platform: use plat::net\"")
#define getaddrinfo(...) _Pragma("GCC error \"getaddrinfo is not called above src/platform: use plat::net\"")
#define gethostbyname(...) _Pragma("GCC error \"gethostbyname is not called above src/platform: use plat::net\"")

// The environment.
#define getenv(...) _Pragma("GCC error \"getenv is not called above src/platform: use plat::LocaleName or a setting\"")
#define secure_getenv(...) _Pragma("GCC error \"secure_getenv is not called above src/platform: use plat::LocaleName or a setting\"")
#define setenv(...) _Pragma("GCC error \"setenv is not called above src/platform: use a setting\"")
#define putenv(...) _Pragma("GCC error \"putenv is not called above src/platform: use a setting\"")
#define unsetenv(...) _Pragma("GCC error \"unsetenv is not called above src/platform: use a setting\"")
