# Included after the project() of the package build (CMAKE_PROJECT_INCLUDE, debian/rules): the
# sources' paths relative to the source tree in the debug information too, as the project's
# own -fmacro-prefix-map makes them in the warnings' texts. An option of the targets, not a
# word of CXXFLAGS, so that a source tree whose path holds a space stays one argument.
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=")
