// Fischer's timed mutual exclusion protocol for N processes P(1) .. P(N), the
// textual form of fischer.xml.
//
// A process that finds the shared variable id free writes its own id within k
// time units, waits longer than k and enters its critical section only if id
// still holds its own id. Mutual exclusion holds:
//   A[] forall (i : id_t) forall (j : id_t) P(i).cs && P(j).cs imply i == j
// E<> P(1).cs holds and the system never deadlocks (A[] not deadlock).

const int N = 4;
const int k = 2;

// Process ids; 0 in id means that no process claims the section.
typedef int[1,N] id_t;
int[0,N] id = 0;

process P(const id_t pid) {
    clock x;
    state idle, req { x <= k }, wait, cs;
    init idle;
    trans
        idle -> req { guard id == 0; assign x = 0; },
        req -> wait { guard x <= k; assign x = 0, id = pid; },
        wait -> req { guard id == 0; assign x = 0; },
        wait -> cs { guard x > k && id == pid; },
        cs -> idle { assign id = 0; };
}

system P;
