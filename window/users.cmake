# The user list: its decisions are portable, its window is Windows code.
target_sources(penta_core PRIVATE
  UserListLogic.cpp UserListLogic.h)
