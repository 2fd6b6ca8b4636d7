# The room map's check refuses each kind of offence in the small house, and
# names it on a line of its own.
execute_process(COMMAND ${CMAKE_COMMAND} -DKARTE=${CMAKE_CURRENT_LIST_DIR}/haus/karte.cmake
                        -P ${PRUEFUNG}
                RESULT_VARIABLE status ERROR_VARIABLE ausgabe OUTPUT_VARIABLE ausgabe)
if(status EQUAL 0)
    message(FATAL_ERROR "the check let the small house pass:\n${ausgabe}")
endif()
set(erwartet
    "unten/unten.h: #include \"oben/oben.h\": room unten may not use room oben"
    "unten/roh.h: #include <QString>: room unten is free of Qt"
    "oben/oben.h: #include \"nah.h\" names no room"
    "units include each other: kreis/eins -> kreis/zwei -> kreis/eins")
foreach(zeile ${erwartet})
    string(FIND "${ausgabe}" "${zeile}" stelle)
    if(stelle EQUAL -1)
        message(FATAL_ERROR "the check did not say\n  ${zeile}\nbut:\n${ausgabe}")
    endif()
endforeach()
