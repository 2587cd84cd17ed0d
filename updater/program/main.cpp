// The updater program: the application object and its dialog; the command line is ignored.
#include "updater/UpvaneApp.h"

#include "platform/ui/App.h"

int main(int argc, char** argv)
{
    plat::App app(argc, argv);
    CUpvaneApp updater;
    updater.InitInstance();
    return 0;
}
