target_link_libraries(${VEL_TARGET} PUBLIC PkgConfig::CURL)
