# The software device's block span loops: one file per instruction set, each compiled for its
# own set alone; which one runs is chosen at run time. Off: the general loop draws everything.
option(VEL_FAST_SPANS "Build the software device's specialised span loops" ON)
if(VEL_FAST_SPANS)
  target_compile_definitions(${VEL_TARGET} PRIVATE VEL_FAST_SPANS)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|amd64|i.86")
    set(soft ${CMAKE_SOURCE_DIR}/src/platform/gfx/soft)
    # GCC builds each vector constant in a general register and broadcasts it (three instructions,
    # repeated wherever the loops run short of registers); from memory, it is an operand of the
    # instruction that uses it. Clang does so already.
    set(constants "")
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      set(constants ";-mtune-ctrl=^inter_unit_moves_to_vec")
    endif()
    set_source_files_properties(${soft}/SpansSse2.cpp PROPERTIES COMPILE_OPTIONS "-ffp-contract=off${constants}")
    set_source_files_properties(${soft}/SpansSse41.cpp PROPERTIES COMPILE_OPTIONS "-msse4.1;-ffp-contract=off${constants}")
    set_source_files_properties(${soft}/SpansAvx2.cpp PROPERTIES COMPILE_OPTIONS "-mavx2;-ffp-contract=off${constants}")
    set_source_files_properties(${soft}/SpansAvx512.cpp PROPERTIES COMPILE_OPTIONS
      "-mavx512f;-mavx512bw;-mavx512dq;-ffp-contract=off${constants}")
  endif()
endif()
# Sanitizer builds compile unoptimised, and there the software device's pixel loops took most of the
# time of every test that draws: a full-screen fade of the mode loop, a million blended pixels a
# pass, ran some two hundred times slower than in the plain build. They keep their optimisation
# there (the sanitizers check optimised code as well); the rest of the build stays as it is.
if(VEL_SANITIZE)
  file(GLOB soft_sources ${CMAKE_SOURCE_DIR}/src/platform/gfx/soft/*.cpp)
  set_property(SOURCE ${soft_sources} APPEND PROPERTY COMPILE_OPTIONS -O2)
endif()
