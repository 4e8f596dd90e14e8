# The stand-in game hall, in layers: the board adapter over the game core; the table
# server and the computer's move picking over it, neither including the other; the hall
# (computers seated at tables, pentaserver) over both; the brain over the move picking;
# the host program on top.
add_subdirectory(board)
add_subdirectory(server)
add_subdirectory(ai)
add_subdirectory(hall)
add_subdirectory(brain)
if(WIN32)
  add_subdirectory(host)
endif()
