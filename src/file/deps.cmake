target_link_libraries(${VEL_TARGET} PUBLIC ZLIB::ZLIB)
