#include "platform/Forms.h"
#include "ui/Form1.h"

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    return 0;
}
