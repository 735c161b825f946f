/* Reads into a buffer with a length the compiler cannot know: built with the program's hardening
   flags, the call goes through glibc's checked variant. */
#include <unistd.h>

int main(int argc, char** argv)
{
    (void)argv;
    char buffer[16];
    return (int)read(0, buffer, (size_t)argc * 4);
}
