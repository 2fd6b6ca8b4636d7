# The room map: every folder of the program is a room that says what it holds
# in its CMakeLists.txt and, here, which rooms it may use and whether it may
# see Qt. The build checks every include of every room's sources against the
# map before it compiles anything, and refuses a cycle of includes among the
# units (the file pairs), so the house stays as the map draws it.

# dazodizi_raum([NUTZT room...] [QT] [QT_DATEIEN file...] [DATEIEN file...]):
# the folder of the calling CMakeLists.txt is a room. NUTZT names the rooms it
# may include from by their folders; QT lets it include Qt's headers, or
# QT_DATEIEN only those files of it. DATEIEN limits the room to those files
# of its folder (for the root, which holds the program entry).
function(dazodizi_raum)
    cmake_parse_arguments(R "QT" "" "NUTZT;DATEIEN;QT_DATEIEN" ${ARGN})
    file(RELATIVE_PATH ordner ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    if(ordner STREQUAL "")
        set(ordner .)
    endif()
    set_property(GLOBAL APPEND PROPERTY DAZODIZI_RAEUME ${ordner})
    set_property(GLOBAL PROPERTY DAZODIZI_RAUM_NUTZT_${ordner} "${R_NUTZT}")
    set_property(GLOBAL PROPERTY DAZODIZI_RAUM_QT_${ordner} ${R_QT})
    set_property(GLOBAL PROPERTY DAZODIZI_RAUM_QT_DATEIEN_${ordner} "${R_QT_DATEIEN}")
    set_property(GLOBAL PROPERTY DAZODIZI_RAUM_DATEIEN_${ordner} "${R_DATEIEN}")
endfunction()

# Writes the map for the check and makes the check a step of every build;
# the programs named wait for it.
function(dazodizi_raumkarte)
    get_property(raeume GLOBAL PROPERTY DAZODIZI_RAEUME)
    set(karte "set(WURZEL \"${PROJECT_SOURCE_DIR}\")\nset(RAEUME \"${raeume}\")\n")
    set(quellen)
    foreach(raum ${raeume})
        foreach(art NUTZT QT QT_DATEIEN DATEIEN)
            get_property(wert GLOBAL PROPERTY DAZODIZI_RAUM_${art}_${raum})
            string(APPEND karte "set(RAUM_${art}_${raum} \"${wert}\")\n")
        endforeach()
        get_property(dateien GLOBAL PROPERTY DAZODIZI_RAUM_DATEIEN_${raum})
        if(dateien)
            list(TRANSFORM dateien PREPEND ${PROJECT_SOURCE_DIR}/${raum}/)
        else()
            file(GLOB_RECURSE dateien CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${raum}/*.h
                 ${PROJECT_SOURCE_DIR}/${raum}/*.cpp)
        endif()
        list(APPEND quellen ${dateien})
    endforeach()
    file(WRITE ${PROJECT_BINARY_DIR}/raumkarte.cmake "${karte}")
    set(geprueft ${PROJECT_BINARY_DIR}/raumkarte.geprueft)
    add_custom_command(
        OUTPUT ${geprueft}
        COMMAND ${CMAKE_COMMAND} -DKARTE=${PROJECT_BINARY_DIR}/raumkarte.cmake
                -P ${PROJECT_SOURCE_DIR}/cmake/raumpruefung.cmake
        COMMAND ${CMAKE_COMMAND} -E touch ${geprueft}
        DEPENDS ${quellen} ${PROJECT_BINARY_DIR}/raumkarte.cmake
                ${PROJECT_SOURCE_DIR}/cmake/raumpruefung.cmake
        COMMENT "Checking every include against the room map"
        VERBATIM)
    add_custom_target(raumkarte ALL DEPENDS ${geprueft})
    foreach(ziel ${ARGN})
        if(TARGET ${ziel})
            add_dependencies(${ziel} raumkarte)
        endif()
    endforeach()
endfunction()
