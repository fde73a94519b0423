// Fischer's timed mutual exclusion protocol for N interchangeable processes,
// the textual form of fischer_symmetric.xml. The process ids form a
// scalarset, so symmetry reduction applies: any permutation of the ids maps
// behaviours onto behaviours.
//
// A process that finds the section unclaimed claims it with its own id
// within k time units, waits longer than k and enters its critical section
// only if the claim still holds its own id. Mutual exclusion holds:
//   A[] forall (i : pid_t) forall (j : pid_t) P(i).cs && P(j).cs imply i == j
// E<> exists (i : pid_t) P(i).cs holds and the system never deadlocks
// (A[] not deadlock).

const int N = 3;
const int k = 2;

typedef scalar[N] pid_t;
pid_t id;          // the process that claimed the section last
bool claimed;      // whether id's claim stands

process P(const pid_t pid) {
    clock x;
    state idle, req { x <= k }, wait, cs;
    init idle;
    trans
        idle -> req { guard !claimed; assign x = 0; },
        req -> wait { guard x <= k; assign x = 0, id = pid, claimed = true; },
        wait -> req { guard !claimed; assign x = 0; },
        wait -> cs { guard x > k && claimed && id == pid; },
        cs -> idle { assign claimed = false; };
}

system P;
