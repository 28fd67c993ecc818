# The account-linked user data is a JSON document.
target_link_libraries(${VEL_TARGET} PUBLIC PkgConfig::JSONCPP)
