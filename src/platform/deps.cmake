# The platform layer is the only place that sees these libraries.
target_link_libraries(${VEL_TARGET} PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_MIXER PkgConfig::FREETYPE
  PkgConfig::FONTCONFIG PkgConfig::LIBZIP PkgConfig::FFMPEG JPEG::JPEG)
target_link_libraries(${VEL_TARGET} PUBLIC Threads::Threads)
if(TARGET PkgConfig::LIBEOT)
  target_link_libraries(${VEL_TARGET} PRIVATE PkgConfig::LIBEOT)
endif()
include(${CMAKE_SOURCE_DIR}/src/platform/gfx/deps.cmake)
