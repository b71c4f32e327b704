/*
 * Passes the command line to runApplication and returns its result as the exit code.
 */
#include "app/startup.h"

int main(int argc, char **argv)
{
    return quelt::runApplication(argc, argv);
}
