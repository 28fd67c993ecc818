# The outside libraries the platform layer hides are on the system's include path, so a layer above
# it could still write <SDL2/SDL.h> or <jpeglib.h>. Every such header gets a stand-in of the same
# name in a folder searched before the system's, holding only an #error; vel_forbid puts that
# folder on the layers above the platform.
set(VEL_POISON_DIR ${CMAKE_BINARY_DIR}/poison)
set(arch_include /usr/include/${CMAKE_LIBRARY_ARCHITECTURE})
set(poisoned)
foreach(base /usr/include ${arch_include})
  # Folders of headers (SDL2 and SDL2_mixer, FreeType, fontconfig, FFmpeg, libeot) and single headers.
  file(GLOB_RECURSE hits RELATIVE ${base}
       ${base}/SDL2/*.h ${base}/freetype2/*.h ${base}/fontconfig/*.h ${base}/libeot/*.h
       ${base}/libavcodec/*.h ${base}/libavformat/*.h ${base}/libavutil/*.h ${base}/libavdevice/*.h
       ${base}/libavfilter/*.h ${base}/libswscale/*.h ${base}/libswresample/*.h)
  foreach(h jpeglib.h jerror.h jmorecfg.h jconfig.h turbojpeg.h zip.h zipconf.h iconv.h)
    if(EXISTS ${base}/${h})
      list(APPEND hits ${h})
    endif()
  endforeach()
  list(APPEND poisoned ${hits})
endforeach()
list(REMOVE_DUPLICATES poisoned)
foreach(h ${poisoned})
  set(text "#error \"<${h}> is a header of a library that only src/platform/ may use: call the plat:: service\"\n")
  set(path ${VEL_POISON_DIR}/${h})
  # Written only when missing or different, so that a reconfigure rebuilds nothing.
  if(EXISTS ${path})
    file(READ ${path} old)
  else()
    set(old "")
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${path} "${text}")
  endif()
endforeach()
# freetype2's headers are also reached as <freetype/...> and <ft2build.h> once its folder is known.
file(GLOB_RECURSE ft RELATIVE /usr/include/freetype2 /usr/include/freetype2/*.h)
foreach(h ${ft})
  set(path ${VEL_POISON_DIR}/${h})
  if(NOT EXISTS ${path})
    file(WRITE ${path} "#error \"<${h}> is a header of a library that only src/platform/ may use: call the plat:: service\"\n")
  endif()
endforeach()
