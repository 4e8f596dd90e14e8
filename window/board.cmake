# The board panel of the Gobang client on Windows: the client's view, its layouts and
# clocks, and beside it the units the client talks to (prompts, companion window link,
# music, the game analysis's worker), the board's context menu, the clipboard and the
# save and open dialogs.
if(WIN32)
  target_sources(penta_win32 PRIVATE
    TimeNumber.cpp TimeNumber.h
    GobangBoardPanel.cpp GobangBoardPanel.h
    BoardClipboard.cpp BoardClipboard.h
    BoardLayouts.cpp BoardLayouts.h
    BoardMenu.cpp BoardMenu.h
    BoardPrompts.cpp BoardPrompts.h
    CompanionLink.cpp CompanionLink.h
    GameAnalyser.cpp GameAnalyser.h
    GameSaveDialog.cpp GameSaveDialog.h
    GameOpenDialog.cpp GameOpenDialog.h
    RecordFileDialog.cpp RecordFileDialog.h
    MciMusic.cpp MciMusic.h
    SavedDisplayMode.cpp SavedDisplayMode.h)
endif()
