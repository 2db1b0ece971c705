# zorv_glob(<var> <folder>...): every .cpp and .h below the folders, re-read
# whenever a file is added or removed. Headers are listed so that AUTOMOC sees
# the QObject classes declared in them.
function(zorv_glob var)
    set(patterns)
    foreach(dir IN LISTS ARGN)
        list(APPEND patterns ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    endforeach()
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${patterns})
    set(${var} ${found} PARENT_SCOPE)
endfunction()

# zorv_autogen_follows_sources(<target>): run moc again whenever the target's
# list of files changes. Moc's step only follows the files it has seen, so a
# header with Q_OBJECT added to a folder would be found by the glob but not by
# moc in an existing build folder, and the link would fail on its vtable.
# Removing the step's time stamp when the list changes makes it run again.
function(zorv_autogen_follows_sources target)
    get_target_property(sources ${target} SOURCES)
    string(JOIN "\n" content ${sources})
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
    set(previous "")
    if(EXISTS ${list_file})
        file(READ ${list_file} previous)
    endif()
    if(NOT previous STREQUAL content)
        file(WRITE ${list_file} "${content}")
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
endfunction()

# zorv_batch_sources(<target> <size>): with ZORV_BATCH_BUILD on, compiles the target's .cpp
# files in batches of <size>, each batch one translation unit that includes its files in path
# order. Most of a file's compile time goes to what its headers instantiate (the standard
# library, Qt, GoogleTest), which a batch does once for all its files: a build from scratch
# takes far less time, a rebuild after one file's change a little more. The batches include
# their files by paths relative to themselves, so that ccache, which takes paths under
# CCACHE_BASEDIR as relative, shares their objects between clones in other folders (CMake's
# own unity build writes absolute paths). A file with compile definitions of its own is
# compiled alone.
function(zorv_batch_sources target size)
    if(NOT ZORV_BATCH_BUILD)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(files)
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        if(NOT IS_ABSOLUTE ${source})
            set(source ${source_dir}/${source})
        endif()
        get_source_file_property(own_definitions ${source} COMPILE_DEFINITIONS)
        if(own_definitions OR source MATCHES "/cmake/empty\\.cpp$")
            continue()
        endif()
        list(APPEND files ${source})
    endforeach()
    list(SORT files)
    list(LENGTH files count)
    if(count LESS 2)
        return()
    endif()
    set(batch_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches)
    set(batches)
    set(content "")
    set(in_batch 0)
    set(index 0)
    foreach(file IN LISTS files)
        file(RELATIVE_PATH relative ${batch_dir} ${file})
        string(APPEND content "#include \"${relative}\"\n")
        math(EXPR in_batch "${in_batch} + 1")
        if(in_batch EQUAL size)
            file(CONFIGURE OUTPUT ${batch_dir}/batch_${index}.cpp CONTENT "${content}" @ONLY)
            list(APPEND batches ${batch_dir}/batch_${index}.cpp)
            math(EXPR index "${index} + 1")
            set(content "")
            set(in_batch 0)
        endif()
    endforeach()
    if(in_batch GREATER 0)
        file(CONFIGURE OUTPUT ${batch_dir}/batch_${index}.cpp CONTENT "${content}" @ONLY)
        list(APPEND batches ${batch_dir}/batch_${index}.cpp)
    endif()
    # The batched files leave the target's list (a file's properties would reach every target
    # of the folder that compiles it, such as a support library sharing a test's file).
    set(kept)
    foreach(source IN LISTS sources)
        set(path ${source})
        if(NOT IS_ABSOLUTE ${path})
            set(path ${source_dir}/${path})
        endif()
        if(NOT path IN_LIST files)
            list(APPEND kept ${source})
        endif()
    endforeach()
    set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${batches})
    # GCC tells a type of external linkage that holds one of an unnamed namespace (a coroutine's
    # frame holding a file's own awaitable) only where that namespace lies outside the file
    # compiled, as in a header; in a batch every file lies outside it.
    set_source_files_properties(${batches} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
endfunction()
