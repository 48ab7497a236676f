// Kept apart from ptypair.cpp: the kernel's termios2 record and glibc's
// <termios.h> cannot share one file.
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace koriva {

int PtyKernelOutputSpeed(int fd)
{
    struct termios2 t {};
    if (ioctl(fd, TCGETS2, &t) != 0)
        return -1;
    return int(t.c_ospeed);
}

} // namespace koriva
