/* Runs a command and writes to the given file what its process cost:
 * "<CPU seconds, user + system> <peak resident kB> <wall seconds>", the
 * CPU time to the microsecond (GNU time prints hundredths, too coarse for
 * a program that costs a few of them). Exits with the command's status.
 *   cpu_time <file> <command...> */
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: cpu_time <file> <command...>\n");
    return 2;
  }
  const double start = now();
  const pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  struct rusage used;
  if (wait4(pid, &status, 0, &used) < 0) return 2;
  const double wall = now() - start;
  FILE* out = fopen(argv[1], "w");
  if (!out) return 2;
  fprintf(out, "%.6f %ld %.3f\n",
          used.ru_utime.tv_sec + used.ru_stime.tv_sec + (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6,
          used.ru_maxrss, wall);
  fclose(out);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
