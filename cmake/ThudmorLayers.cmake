# The build graph: one library per layer, each linking only the layers below it.
#
#   thudmor_support   support/                      JUCE: core, events, data_structures,
#   thudmor_params    params/ (but its GUI classes)       audio_basics, audio_formats
#   thudmor_presets   presets/ (but its GUI classes) + JUCE graphics (preset pictures)
#   thudmor_engine    engine/
#   thudmor_core      core/, core/processor/        + JUCE audio_processors (and what it needs)
#   thudmor_gui       xmlgui/, editor/, browsers/, content/ and the GUI classes of params/
#                     and presets/, listed by name below
#   Thudmor           the plug-in's shared code: the entry point the formats call
#
# A layer sees only its own headers and those of the layers below: each layer's include
# root is a folder of the build holding links to its own source folders (or files), so an
# include of a higher layer's header does not compile. JUCE's modules are compiled once, into
# three libraries that follow the same cut, so GUI classes used below the GUI do not link.

set(THUDMOR_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/source)
set(THUDMOR_LAYER_INCLUDE_DIR ${CMAKE_BINARY_DIR}/layers)

# The GUI classes that the folder layout keeps beside their subsystem's model.
set(THUDMOR_GUI_FILES_IN_PARAMS EditorParameterStore.h EditorParameterStore.cpp EditorDocumentBuilder.h
    EditorDocumentBuilder.cpp)
set(THUDMOR_GUI_FILES_IN_PRESETS
    XmlCompatModeWindow.h
    XmlCompatModeWindow.cpp
    XmlCompatibilityModeSelector.h
    XmlCompatibilityModeSelector.cpp)

# GCC 12 reports false dangling-pointer warnings inside JUCE's ListenerList.
set(THUDMOR_WARNING_OPTIONS $<$<CXX_COMPILER_ID:GNU>:-Wno-dangling-pointer>)

# --- JUCE, compiled once with one configuration --------------------------------------------
# Every module is compiled with the definitions of the whole set, so that the objects are the
# same as in one library; they are only filed into three archives.
set(THUDMOR_JUCE_BASE_MODULES juce_core juce_events juce_data_structures juce_audio_basics juce_audio_formats)
set(THUDMOR_JUCE_GRAPHICS_MODULES juce_graphics)
# JUCE's audio_processors module needs gui_extra (the processor's editor is a component).
set(THUDMOR_JUCE_UI_MODULES juce_gui_basics juce_gui_extra juce_audio_processors juce_audio_devices juce_audio_utils)

add_library(thudmor_juce_settings INTERFACE)
set(THUDMOR_ALL_JUCE_MODULES ${THUDMOR_JUCE_BASE_MODULES} ${THUDMOR_JUCE_GRAPHICS_MODULES} ${THUDMOR_JUCE_UI_MODULES})
list(TRANSFORM THUDMOR_ALL_JUCE_MODULES PREPEND JUCE_MODULE_AVAILABLE_ OUTPUT_VARIABLE THUDMOR_JUCE_AVAILABLE)
list(TRANSFORM THUDMOR_JUCE_AVAILABLE APPEND =1)
target_compile_definitions(thudmor_juce_settings INTERFACE
    ${THUDMOR_JUCE_DEFINITIONS}
    ${THUDMOR_JUCE_AVAILABLE}
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    # The shared code also makes the standalone app.
    JUCE_SHARED_CODE=1
    JUCE_STANDALONE_APPLICATION=1
    LINUX=1
    $<IF:$<CONFIG:DEBUG>,DEBUG=1;_DEBUG=1,NDEBUG=1;_NDEBUG=1>)
target_include_directories(thudmor_juce_settings INTERFACE ${JUCE_MODULES_DIR})
target_link_libraries(thudmor_juce_settings INTERFACE juce::juce_recommended_config_flags)

# Adds the modules' own sources, include folders and system libraries to a library, but not
# the sources of the modules they depend on (those are in the archives below).
function(thudmor_add_juce_modules target)
    foreach(module IN LISTS ARGN)
        get_target_property(sources ${module} INTERFACE_SOURCES)
        list(FILTER sources INCLUDE REGEX "\\.(c|cpp)$")
        target_sources(${target} PRIVATE ${sources})
        get_target_property(links ${module} INTERFACE_LINK_LIBRARIES)
        foreach(link IN LISTS links)
            if(link AND NOT link IN_LIST THUDMOR_ALL_JUCE_MODULES)
                target_link_libraries(${target} PUBLIC ${link})
            endif()
        endforeach()
    endforeach()
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    target_link_libraries(${target} PUBLIC thudmor_juce_settings)
endfunction()

add_library(thudmor_juce_base STATIC)
thudmor_add_juce_modules(thudmor_juce_base ${THUDMOR_JUCE_BASE_MODULES})
# Debian's JUCE is built without its bundled FLAC/Ogg/Vorbis.
target_link_libraries(thudmor_juce_base PUBLIC PkgConfig::THUDMOR_CODECS)

add_library(thudmor_juce_graphics STATIC)
thudmor_add_juce_modules(thudmor_juce_graphics ${THUDMOR_JUCE_GRAPHICS_MODULES})
target_link_libraries(thudmor_juce_graphics PUBLIC thudmor_juce_base juce::pkgconfig_JUCE_IMG_LINUX_DEPS)

add_library(thudmor_juce_ui STATIC)
thudmor_add_juce_modules(thudmor_juce_ui ${THUDMOR_JUCE_UI_MODULES})
target_link_libraries(thudmor_juce_ui PUBLIC thudmor_juce_graphics)

# --- include roots -----------------------------------------------------------------------
# Links a layer's source folders (or single files, for folders shared with the GUI) into the
# layer's own include root.
function(thudmor_layer_include_root layer)
    cmake_parse_arguments(ARG "" "" "FOLDERS;FILES" ${ARGN})
    set(root ${THUDMOR_LAYER_INCLUDE_DIR}/${layer})
    file(MAKE_DIRECTORY ${root})
    foreach(folder IN LISTS ARG_FOLDERS)
        file(CREATE_LINK ${THUDMOR_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endforeach()
    foreach(path IN LISTS ARG_FILES)
        get_filename_component(folder ${path} DIRECTORY)
        file(MAKE_DIRECTORY ${root}/${folder})
        file(CREATE_LINK ${THUDMOR_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
    endforeach()
endfunction()

# The headers of a folder, less (or only) the GUI files named.
function(thudmor_folder_headers out folder)
    cmake_parse_arguments(ARG "" "" "EXCEPT;ONLY" ${ARGN})
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${THUDMOR_SOURCE_DIR} ${THUDMOR_SOURCE_DIR}/${folder}/*.h)
    set(result)
    foreach(header IN LISTS headers)
        get_filename_component(name ${header} NAME)
        if(ARG_ONLY AND NOT name IN_LIST ARG_ONLY)
            continue()
        endif()
        if(name IN_LIST ARG_EXCEPT)
            continue()
        endif()
        list(APPEND result ${header})
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# The sources of folders, less the GUI files named.
function(thudmor_folder_sources out)
    cmake_parse_arguments(ARG "RECURSE" "" "FOLDERS;EXCEPT" ${ARGN})
    set(result)
    foreach(folder IN LISTS ARG_FOLDERS)
        if(ARG_RECURSE)
            file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${THUDMOR_SOURCE_DIR}/${folder}/*.cpp)
        else()
            file(GLOB sources CONFIGURE_DEPENDS ${THUDMOR_SOURCE_DIR}/${folder}/*.cpp)
        endif()
        foreach(source IN LISTS sources)
            get_filename_component(name ${source} NAME)
            if(NOT name IN_LIST ARG_EXCEPT)
                list(APPEND result ${source})
            endif()
        endforeach()
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# One layer: a static library of its sources and include root, linking what it names.
function(thudmor_add_layer layer)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    set(target thudmor_${layer})
    add_library(${target} STATIC ${ARG_SOURCES})
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    target_include_directories(${target} PUBLIC ${THUDMOR_LAYER_INCLUDE_DIR}/${layer})
    target_compile_options(${target} PUBLIC ${THUDMOR_WARNING_OPTIONS})
    target_compile_options(${target} PRIVATE
        $<TARGET_PROPERTY:juce::juce_recommended_warning_flags,INTERFACE_COMPILE_OPTIONS>)
    target_link_libraries(${target} PUBLIC ${ARG_LINKS})
endfunction()

# --- the layers ------------------------------------------------------------------------------
thudmor_folder_headers(THUDMOR_PARAMS_HEADERS params EXCEPT ${THUDMOR_GUI_FILES_IN_PARAMS})
thudmor_folder_headers(THUDMOR_PRESETS_HEADERS presets EXCEPT ${THUDMOR_GUI_FILES_IN_PRESETS})
thudmor_folder_headers(THUDMOR_PARAMS_GUI_HEADERS params ONLY ${THUDMOR_GUI_FILES_IN_PARAMS})
thudmor_folder_headers(THUDMOR_PRESETS_GUI_HEADERS presets ONLY ${THUDMOR_GUI_FILES_IN_PRESETS})

thudmor_layer_include_root(support FOLDERS support)
thudmor_layer_include_root(params FILES ${THUDMOR_PARAMS_HEADERS})
thudmor_layer_include_root(presets FILES ${THUDMOR_PRESETS_HEADERS})
thudmor_layer_include_root(engine FOLDERS engine)
thudmor_layer_include_root(core FOLDERS core)
thudmor_layer_include_root(gui FOLDERS xmlgui editor browsers content
    FILES ${THUDMOR_PARAMS_GUI_HEADERS} ${THUDMOR_PRESETS_GUI_HEADERS})

thudmor_folder_sources(THUDMOR_SUPPORT_SOURCES FOLDERS support)
thudmor_add_layer(support SOURCES ${THUDMOR_SUPPORT_SOURCES} LINKS thudmor_juce_base)

# The GUI description document is the parameters' source: it comes with the layer.
thudmor_folder_sources(THUDMOR_PARAMS_SOURCES FOLDERS params EXCEPT ${THUDMOR_GUI_FILES_IN_PARAMS})
thudmor_add_layer(params SOURCES ${THUDMOR_PARAMS_SOURCES} LINKS thudmor_support ThudmorBinaryData)

thudmor_folder_sources(THUDMOR_PRESETS_SOURCES FOLDERS presets EXCEPT ${THUDMOR_GUI_FILES_IN_PRESETS})
thudmor_add_layer(presets SOURCES ${THUDMOR_PRESETS_SOURCES} LINKS thudmor_params thudmor_juce_graphics)

thudmor_folder_sources(THUDMOR_ENGINE_SOURCES RECURSE FOLDERS engine)
thudmor_add_layer(engine SOURCES ${THUDMOR_ENGINE_SOURCES} LINKS thudmor_presets)
# The voice's AVX2 kernels, and the same kernels with AVX-512VL's registers: the plug-in runs
# on any x86-64 processor and calls each only where it finds the instructions at run time.
# The AVX-512 ones keep to eight-lane vectors: the kernels' lanes are written for them.
set_source_files_properties(${THUDMOR_SOURCE_DIR}/engine/simd/VoiceKernelsAvx2.cpp
    PROPERTIES COMPILE_OPTIONS "-mavx2;-mfma")
set_source_files_properties(${THUDMOR_SOURCE_DIR}/engine/simd/VoiceKernelsAvx512.cpp
    PROPERTIES COMPILE_OPTIONS "-mavx2;-mfma;-mavx512f;-mavx512vl;-mprefer-vector-width=256")

thudmor_folder_sources(THUDMOR_CORE_SOURCES RECURSE FOLDERS core)
thudmor_add_layer(core SOURCES ${THUDMOR_CORE_SOURCES} LINKS thudmor_engine thudmor_juce_ui)

# Filters and coefficients whose rounding the tests pin down must not be contracted into FMAs.
foreach(layer IN ITEMS support params presets engine core)
    target_compile_options(thudmor_${layer} PRIVATE -ffp-contract=off)
endforeach()

thudmor_folder_sources(THUDMOR_GUI_SOURCES FOLDERS xmlgui editor browsers content)
list(TRANSFORM THUDMOR_GUI_FILES_IN_PARAMS PREPEND ${THUDMOR_SOURCE_DIR}/params/ OUTPUT_VARIABLE THUDMOR_PARAMS_GUI_PATHS)
list(TRANSFORM THUDMOR_GUI_FILES_IN_PRESETS PREPEND ${THUDMOR_SOURCE_DIR}/presets/ OUTPUT_VARIABLE THUDMOR_PRESETS_GUI_PATHS)
list(FILTER THUDMOR_PARAMS_GUI_PATHS INCLUDE REGEX "\\.cpp$")
list(FILTER THUDMOR_PRESETS_GUI_PATHS INCLUDE REGEX "\\.cpp$")
# The plug-in's entry point belongs to the plug-in itself.
list(FILTER THUDMOR_GUI_SOURCES EXCLUDE REGEX "/editor/PluginEntryPoint\\.cpp$")
thudmor_add_layer(gui
    SOURCES ${THUDMOR_GUI_SOURCES} ${THUDMOR_PARAMS_GUI_PATHS} ${THUDMOR_PRESETS_GUI_PATHS}
    LINKS thudmor_core)

# Most of a GUI file's compile is JUCE's headers: the GUI layer and what builds on it parse
# them once per target.
set(THUDMOR_GUI_PRECOMPILED_HEADERS <juce_audio_processors/juce_audio_processors.h> <juce_gui_extra/juce_gui_extra.h>)
target_precompile_headers(thudmor_gui PRIVATE ${THUDMOR_GUI_PRECOMPILED_HEADERS})
# It asks JUCE for its X headers, which a header parsed before its first line cannot give.
set_source_files_properties(${THUDMOR_SOURCE_DIR}/editor/HostKeyForwarder.cpp PROPERTIES SKIP_PRECOMPILE_HEADERS ON)

# --- the plug-in on top -----------------------------------------------------------------------
# The formats link the plug-in's shared code, which adds only the entry point: the formats'
# wrappers see the same JUCE configuration as everything below.
target_sources(Thudmor PRIVATE ${THUDMOR_SOURCE_DIR}/editor/PluginEntryPoint.cpp)
target_compile_options(Thudmor PRIVATE ${THUDMOR_WARNING_OPTIONS})
target_link_libraries(Thudmor
    PRIVATE
        thudmor_gui
        juce::juce_recommended_warning_flags
    PUBLIC
        thudmor_juce_settings)

# What a tool or benchmark that works on the whole plug-in links: every layer, the editor
# included.
add_library(thudmor_sdk INTERFACE)
target_link_libraries(thudmor_sdk INTERFACE thudmor_gui)
