# Sources are listed by name in the CMake files. wtd_check_listed(DIR PATTERNS NAME...) fails the
# configuration when a file of DIR (relative to the source tree) matching one of PATTERNS is not among
# the NAMEs, so a forgotten file is reported at once rather than as a missing test or a link error.
# The look-up is CONFIGURE_DEPENDS: a file added later runs the check again at the next build.
function(wtd_check_listed dir patterns)
    set(globs)
    foreach(pattern ${patterns})
        list(APPEND globs ${CMAKE_SOURCE_DIR}/${dir}/${pattern})
    endforeach()
    file(GLOB present CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/${dir} ${globs})
    list(REMOVE_ITEM present ${ARGN})
    if(present)
        list(JOIN present ", " missing)
        message(FATAL_ERROR "${dir}/: not listed in the CMake files: ${missing}")
    endif()
endfunction()
