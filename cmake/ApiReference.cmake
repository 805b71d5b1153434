# The API reference (target api_reference) from the contracts of the headers that the
# install rules give a host: the platform stand-in's zavo/ headers and the module's public
# headers. The test api_reference_documents_every_public_member builds the same reference
# and fails on any Doxygen warning, an undocumented public class or member among them.
zavo_require_program(ZAVO_DOXYGEN FOR ZAVO_API_REFERENCE SET linux NAMES doxygen)

zavo_public_headers(zavo_reference_headers)
list(JOIN zavo_reference_headers "\" \"" ZAVO_REFERENCE_INPUT)
set(ZAVO_REFERENCE_INPUT "\"${ZAVO_REFERENCE_INPUT}\" \"${PROJECT_SOURCE_DIR}/docs/reference.md\"")
set(ZAVO_REFERENCE_INCLUDE_ROOTS
    "\"${PROJECT_SOURCE_DIR}/platform/include\" \"${PROJECT_SOURCE_DIR}/ZavoSdk/Cache\"")
set(zavo_doxyfile "${PROJECT_BINARY_DIR}/Doxyfile")
configure_file("${PROJECT_SOURCE_DIR}/docs/Doxyfile.in" "${zavo_doxyfile}" @ONLY)
list(JOIN zavo_reference_headers "|" zavo_reference_header_list)

function(zavo_reference_command output result)
    set(${result} "${CMAKE_COMMAND}" "-DDOXYGEN=${ZAVO_DOXYGEN}" "-DDOXYFILE=${zavo_doxyfile}"
        "-DOUTPUT=${output}" "-DHEADERS=${zavo_reference_header_list}"
        -P "${PROJECT_SOURCE_DIR}/cmake/BuildReference.cmake" PARENT_SCOPE)
endfunction()

zavo_reference_command("${PROJECT_BINARY_DIR}/api-reference" reference_command)
add_custom_target(api_reference COMMAND ${reference_command}
    COMMENT "Building the API reference in ${PROJECT_BINARY_DIR}/api-reference/html"
    VERBATIM)

if(ZAVO_BUILD_TESTS)
    zavo_reference_command("${PROJECT_BINARY_DIR}/api-reference-test" reference_command)
    add_test(NAME api_reference_documents_every_public_member COMMAND ${reference_command})
endif()
