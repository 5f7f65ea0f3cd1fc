// Preloaded into the file tests: flock() as a network file system's client gives it, emulated with
// a record lock over the whole file. An exclusive lock then needs a descriptor open for writing
// (EBADF otherwise), and locks belong to the process rather than to the open file.
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

extern "C" int flock(int fd, int op) {
  struct flock lock {};
  lock.l_whence = SEEK_SET;  // from 0, length 0: the whole file
  lock.l_type = (op & LOCK_UN) ? F_UNLCK : (op & LOCK_EX) ? F_WRLCK : F_RDLCK;
  const int r = ::fcntl(fd, (op & LOCK_NB) ? F_SETLK : F_SETLKW, &lock);
  if (r != 0 && errno == EACCES) errno = EWOULDBLOCK;
  return r;
}
