/*
 * Passes the process arguments to runApplication and exits with its status.
 */
#include "shell/app/Startup.h"

int main(int argc, char** argv)
{
    return teplobeh::runApplication(argc, argv);
}
