#!/usr/bin/env bash
# Usage: check_layers_test.sh <check-layers> <c++ compiler> <Forbidden.h> <poison folder> <layer roots>
# Each evasion goes into a clean scratch tree on its own and must make check-layers fail; each
# compile case must fail to compile with the flags a layer above the platform gets.
set -uo pipefail
check=$1 cxx=$2 forbidden=$3 poison=$4 layers=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

tree() { # a fresh scratch tree whose layers pass
  rm -rf "$work/t"
  mkdir -p "$work/t/src/platform/window" "$work/t/src/data" "$work/t/src/app"
  printf '#include <SDL2/SDL.h>\nvoid f() { FILE* x = fopen("a", "r"); (void)x; }\n' > "$work/t/src/platform/window/Ok.cpp"
  printf '#include "platform/window/Window.h"\n#include <vector>\n' > "$work/t/src/data/Ok.cpp"
  printf '#include "data/Ok.h"\nvoid g() { m_socket(1); x.system(); std::remove(a, b, c); }\n' > "$work/t/src/app/Ok.cpp"
}

tree
if ! "$check" "$work/t" >"$work/out" 2>&1; then
  echo "FAIL: the clean scratch tree is refused:"; cat "$work/out"; failures=1
fi

# file name | line
evasions=(
  'src/app/A.cpp|#include <SDL2/SDL.h>'
  'src/app/A.cpp|# include <SDL2/SDL.h>'
  'src/app/A.cpp|  #  include "jpeglib.h"'
  'src/app/A.cpp|#include <sys/socket.h>'
  'src/app/A.cpp|#include <fstream>'
  'src/data/A.cpp|#include <app/MainWnd.h>'
  'src/data/A.cpp|#include "app/MainWnd.h"'
  'src/data/A.cpp|#   include   "app/MainWnd.h"'
  'src/data/A.cpp|#include "../app/MainWnd.h"'
  'src/app/A.cpp|#include "../platform/window/WindowImpl.h"'
  'src/data/A.hpp|#include "app/MainWnd.h"'
  'src/data/A.c|#include "app/MainWnd.h"'
  'src/data/A.inl|#include "app/MainWnd.h"'
  'src/app/A.cpp|FILE* f = fopen("a", "r");'
  'src/app/A.cpp|auto f = fopen ("a", "r");'
  'src/app/A.cpp|auto f = ::fopen("a", "r");'
  'src/app/A.c|f = fopen("a", "r");'
  'src/app/A.cpp|std::ofstream out("a");'
  'src/app/A.cpp|std::ifstream in("a");'
  'src/app/A.cpp|std::fstream io;'
  'src/app/A.cpp|int r = std::system("ls");'
  'src/app/A.cpp|popen("ls", "r");'
  'src/app/A.cpp|execvp(argv[0], argv);'
  'src/app/A.cpp|execl("/bin/sh", "sh", nullptr);'
  'src/app/A.cpp|pid_t p = fork();'
  'src/app/A.cpp|int s = socket(AF_INET, SOCK_STREAM, 0);'
  'src/app/A.cpp|const char* h = std::getenv("HOME");'
  'src/app/A.cpp|chdir("/");'
  'src/app/A.cpp|extern "C" void* fopen64(const char*, const char*);'
  'src/app/A.cpp|extern "C" {'
)
for e in "${evasions[@]}"; do
  file=${e%%|*} line=${e#*|}
  tree
  mkdir -p "$(dirname "$work/t/$file")"
  printf '%s\n' "$line" > "$work/t/$file"
  if "$check" "$work/t" >/dev/null 2>&1; then
    echo "FAIL: check-layers passes $file: $line"; failures=1
  fi
done

# The compiler: what a file of the data layer sees (its own root and the layers below it).
flags=(-std=c++20 -fsyntax-only -include "$forbidden" -I "$poison")
for l in data velres velfile base platform; do flags+=(-I "$layers/$l"); done
printf '#include "base/AsyncWork.h"\n#include <cstdio>\n#include <cstdlib>\n#include <curl/curl.h>\nint main() { return 0; }\n' > "$work/ok.cpp"
if ! "$cxx" "${flags[@]}" "$work/ok.cpp" >"$work/out" 2>&1; then
  echo "FAIL: a file of the data layer with allowed includes does not compile:"; head -20 "$work/out"; failures=1
fi
# what the compiler must say (a pattern) ;; the code
compile_cases=(
  'No such file|file not found ;; #include "app/MainWnd.h"'
  'No such file|file not found ;; #include "ui/manager/UIWindowMgrObserver.h"'
  'only src/platform ;; #include <SDL2/SDL.h>'
  'only src/platform ;; #include <jpeglib.h>'
  'only src/platform ;; #include <libavcodec/avcodec.h>'
  'only src/platform ;; #include <fontconfig/fontconfig.h>'
  'only src/platform ;; #include <zip.h>'
  'only src/platform ;; #include <iconv.h>'
  'not called above ;; void f() { std::FILE* x = std::fopen("a", "r"); (void)x; }'
  'not called above ;; void f() { FILE* x = freopen("a", "r", stdin); (void)x; }'
  'not called above ;; void f() { FILE* x = popen("ls", "r"); (void)x; }'
  'not called above ;; int f() { return std::system("ls"); }'
  'not called above ;; int f() { return fork(); }'
  'not called above ;; int f(char** v) { return execvp(v[0], v); }'
  'not called above ;; int f() { return execl("/bin/sh", "sh", nullptr); }'
  'not called above ;; int f() { return socket(2, 1, 0); }'
  'not called above ;; const char* f() { return std::getenv("HOME"); }'
  'not called above ;; extern "C" FILE* fopen(const char*, const char*);'
)
for c in "${compile_cases[@]}"; do
  expect=${c%% ;; *} code=${c#* ;; }
  printf '#include <cstdio>\n#include <cstdlib>\n%s\n' "$code" > "$work/bad.cpp"
  if "$cxx" "${flags[@]}" "$work/bad.cpp" >"$work/out" 2>&1; then
    echo "FAIL: compiles in the data layer: $code"; failures=1
  elif ! grep -qE "$expect" "$work/out"; then
    echo "FAIL: refused without \"$expect\": $code"; head -5 "$work/out"; failures=1
  fi
done
exit $failures
