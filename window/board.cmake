# The board panel of the Gobang client on Windows: the client's view, clocks,
# warning box, music and companion window link.
if(WIN32)
  target_sources(penta_win32 PRIVATE
    TimeNumber.cpp TimeNumber.h
    GobangBoardPanel.cpp GobangBoardPanel.h)
endif()
