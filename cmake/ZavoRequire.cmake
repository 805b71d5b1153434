# The one rule for what a build needs beyond CMake and the compiler: each tool, library or
# Python module belongs to a part of the build that an option turns on (the base set of
# scripts/install-deps serves the libraries, the sample host and the options on by
# default; a preset or -D turns the others on). A part that is on requires what it needs:
# configuring stops at once, naming the option and the set of scripts/install-deps that
# installs what is missing. Nothing is looked for quietly, left out, or left to fail in a
# test.

# zavo_missing(<what> [FOR <option>] SET <set>): stops configuring; <what> is missing. Without
# FOR, every build needs it.
function(zavo_missing what)
    cmake_parse_arguments(ARG "" "FOR;SET" "" ${ARGN})
    set(remedy "scripts/install-deps ${ARG_SET} installs it")
    if(ARG_FOR)
        message(FATAL_ERROR "${ARG_FOR} needs ${what}, which is not installed: ${remedy} (or "
            "configure with -D${ARG_FOR}=OFF).")
    endif()
    message(FATAL_ERROR "The build needs ${what}, which is not installed: ${remedy}.")
endfunction()

# zavo_require_program(<variable> [FOR <option>] SET <set> NAMES <name>...): the program's
# path in the cache variable <variable>.
function(zavo_require_program variable)
    cmake_parse_arguments(ARG "" "FOR;SET" "NAMES" ${ARGN})
    find_program(${variable} NAMES ${ARG_NAMES})
    if(NOT ${variable})
        list(JOIN ARG_NAMES " or " names)
        zavo_missing("${names}" FOR "${ARG_FOR}" SET ${ARG_SET})
    endif()
endfunction()

# zavo_require_package(<package> [FOR <option>] SET <set> [<find_package argument>...]): the
# package's imported targets, in the calling directory.
function(zavo_require_package package)
    cmake_parse_arguments(ARG "" "FOR;SET" "" ${ARGN})
    find_package(${package} ${ARG_UNPARSED_ARGUMENTS})
    if(NOT ${package}_FOUND)
        zavo_missing("the package ${package}" FOR "${ARG_FOR}" SET ${ARG_SET})
    endif()
endfunction()

# zavo_require_python_module(<module> FOR <option> SET <set>): the first Python 3 of the
# search path that imports <module> (a Python of a user's own, such as pyenv's, may come first
# without it), as the target Python3::Interpreter; -DZAVO_PYTHON3_WITH_<module>=PATH names
# another.
function(zavo_require_python_module module)
    cmake_parse_arguments(ARG "" "FOR;SET" "" ${ARGN})
    set(zavo_python_module "${module}")
    find_program(ZAVO_PYTHON3_WITH_${module} NAMES python3 VALIDATOR zavo_python_imports)
    if(NOT ZAVO_PYTHON3_WITH_${module})
        zavo_missing("Python 3 with ${module}" FOR "${ARG_FOR}" SET ${ARG_SET})
    endif()
    set(Python3_EXECUTABLE "${ZAVO_PYTHON3_WITH_${module}}")
    find_package(Python3 COMPONENTS Interpreter)
endfunction()

# The validator of zavo_require_python_module: whether `candidate` imports zavo_python_module.
function(zavo_python_imports result candidate)
    execute_process(COMMAND "${candidate}" -c "import ${zavo_python_module}"
        RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0)
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()
