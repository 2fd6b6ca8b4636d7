# A small house that breaks every rule of the room map once.
set(WURZEL ${CMAKE_CURRENT_LIST_DIR})
set(RAEUME "unten;oben;kreis")
set(RAUM_NUTZT_oben "unten")
