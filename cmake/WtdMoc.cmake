# moc as ordinary build steps, one per file, instead of AUTOMOC: measured on this project, AUTOMOC
# made a first build of everything about 45 % dearer in CPU time (a scan per target, a compiler run
# for its predefined macros, and its outputs compiled as a source of their own).
#
# wtd_add_moc(TARGET FOLDER FILE...): every header FILE goes through moc (one without Q_OBJECT
# yields an empty file, so a new Q_OBJECT needs no new CMake run) and the outputs are compiled in one
# source of the target, inside its unity sources. A source that includes its own NAME.moc gets it.
# moc sees Qt's headers only where it needs them, for a source's own classes and for Q_INTERFACES;
# FOLDER is how our sources name the header's folder in their includes.
function(wtd_add_moc target folder)
    set(dir ${CMAKE_BINARY_DIR}/moc/${target})
    file(MAKE_DIRECTORY ${dir}) # Ninja makes an output's folder itself, Unix Makefiles does not
    set(qt_dirs "$<REMOVE_DUPLICATES:$<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>>")
    set(qt_includes "-I$<JOIN:${qt_dirs},$<SEMICOLON>-I>")
    set(outputs)
    set(compiled)
    foreach(file ${ARGN})
        get_filename_component(name ${file} NAME_WE)
        file(STRINGS ${file} interfaces REGEX "Q_INTERFACES")
        set(flags)
        if(interfaces)
            set(flags ${qt_includes})
        endif()
        if(file MATCHES "\\.h$")
            set(out ${dir}/moc_${name}.cpp)
            list(APPEND flags -f${folder}/${name}.h)
            string(APPEND compiled "#include \"${out}\"\n")
        else()
            file(STRINGS ${file} own REGEX "^#include \"${name}\\.moc\"")
            if(NOT own)
                continue()
            endif()
            set(out ${dir}/${name}.moc)
            set(flags ${qt_includes})
        endif()
        add_custom_command(OUTPUT ${out}
            COMMAND Qt6::moc --no-notes ${flags} ${file} -o ${out}
            DEPENDS ${file} Qt6::moc COMMAND_EXPAND_LISTS VERBATIM)
        list(APPEND outputs ${out})
    endforeach()
    # The outputs are listed for the build order; the compiler reaches them through includes.
    set_source_files_properties(${outputs} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${outputs})
    target_include_directories(${target} PRIVATE ${dir})
    if(compiled)
        file(CONFIGURE OUTPUT ${dir}/mocs.cpp CONTENT "${compiled}")
        target_sources(${target} PRIVATE ${dir}/mocs.cpp)
    endif()
endfunction()
