/*
 * Registers the feature screens before start-up runs, then returns start-up's exit code.
 */
#include "app/startup/startup.h"
#include "features/screens/presentation/feature_screens.h"

int main(int argc, char** argv)
{
    zorv::registerFeatureScreens();
    return zorv::runMain(argc, argv);
}
