# The stand-in game hall, in layers: the board adapter over the game core; the table
# server and the computer's move picking over it, neither including the other; the hall
# (computers seated at tables, pentaserver) over both; the brain over the move picking;
# the host program on top.
add_subdirectory(board)
add_subdirectory(ai)
if(WIN32)
  # The Windows programs wait on the plug-in, the network and the player: only the
  # computer's move picking (above, and the core) needs -O2, the rest is compiled for a
  # quick build.
  add_compile_options(-Og)
endif()
add_subdirectory(server)
add_subdirectory(hall)
add_subdirectory(brain)
if(WIN32)
  add_subdirectory(host)
endif()
