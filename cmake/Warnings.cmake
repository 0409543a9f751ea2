# Project-wide warning flags, applied per target with quillmere_warnings(target).
function(quillmere_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
        -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
    if(QUILLMERE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# GCC 12 at -O3 (the Release build) warns -Wrestrict inside std::string's own
# replace and insert when they are inlined into a concatenation such as
# "+" + std::to_string(n) (GCC bug 105651): the source is a literal or a
# temporary that cannot overlap the string, and the sizes it reports (2^63
# bytes and more) are impossible. Silenced only for the sources that show it,
# only on GCC 12; other compilers and versions still warn everywhere.
function(quillmere_gcc12_restrict_false_positives target)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
       AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        set_property(SOURCE ${ARGN} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS -Wno-restrict)
    endif()
endfunction()
