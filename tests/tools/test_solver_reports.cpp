// How a search reads its worlds' reports: a world that ends without a report counts as one
// failed world once the pipe is empty, so a round never waits for it, and a world that did
// report is never counted a second time, even when it is reaped before its report is read.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tools/solver/Reports.h"

namespace {

// A child that writes `count` reports under its own process number and ends.
pid_t world(int writeFd, int count) {
    const pid_t pid = fork();
    if (pid == 0) {
        for (int i = 0; i < count; ++i) {
            solver::Report r;
            r.status = solver::Report::kDecision;
            r.pid = getpid();
            r.move = i;
            if (write(writeFd, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(1);
        }
        _exit(0);
    }
    return pid;
}

// Waits until the child has ended, leaving it for the reader to reap.
void waitEnded(pid_t pid) {
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT), 0);
}

}  // namespace

TEST(SolverReports, AWorldEndedWithoutAReportCountsOnceAsFailed) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    solver::Reports reports(fds[0], 2, nullptr);
    const pid_t spoke = world(fds[1], 2);
    const pid_t mute = world(fds[1], 0);
    ASSERT_GT(spoke, 0);
    ASSERT_GT(mute, 0);
    waitEnded(spoke);
    waitEnded(mute);
    reports.reap();  // both are gone before a word of them is read

    solver::Report r;
    bool silent = false;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(reports.next(r, silent));
        EXPECT_EQ(r.status, solver::Report::kDecision);
        EXPECT_EQ(r.pid, spoke);
        EXPECT_EQ(r.move, i);
    }
    ASSERT_TRUE(reports.next(r, silent));  // the quiet one, once the pipe is empty
    EXPECT_EQ(r.status, solver::Report::kFailed);
    EXPECT_EQ(r.pid, 0);
    EXPECT_FALSE(reports.next(r, silent));  // and nothing for the one that spoke
    EXPECT_TRUE(silent);
    close(fds[0]);
    close(fds[1]);
}
