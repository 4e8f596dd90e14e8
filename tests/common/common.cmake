find_package(ZLIB REQUIRED)
penta_add_test(common_tests
  SOURCES CardContainersTest.cpp CommonFunctionsTest.cpp MD5Test.cpp PlayerTextTest.cpp StringFunctionsTest.cpp
  LIBS penta_core ZLIB::ZLIB)
