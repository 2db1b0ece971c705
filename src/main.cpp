#include "app/startup/startup.h"

int main(int argc, char** argv) { return zorv::runMain(argc, argv); }
