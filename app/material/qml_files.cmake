# draviks_qml_files(<variable>): the .qml files in the calling folder's qml/, each placed at
# the root of its QML module (so the module's types and URLs carry no "qml/" part).
function(draviks_qml_files variable)
    file(GLOB files CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/qml/*.qml)
    foreach(file IN LISTS files)
        get_filename_component(name ${file} NAME)
        set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${name})
    endforeach()
    set(${variable} ${files} PARENT_SCOPE)
endfunction()
