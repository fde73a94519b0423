// Job dispatch, the textual form of dispatch.xml: a dispatcher hands jobs
// from a fixed table to NW interchangeable workers. The workers form a
// scalarset, so symmetry reduction applies. A worker needs exactly the job's
// length in time units and then earns the job's credit. Finishing has
// priority over taking new work (channel priorities), and the workers have
// priority over the dispatcher (process priorities).
//
// Properties that hold:
//   A[] forall (w : worker_t) Worker(w).busy imply ws[w].load > 0
//   A[] forall (w : worker_t) Worker(w).idle imply ws[w].load == 0
//   E<> forall (w : worker_t) Worker(w).busy
//   A[] not deadlock

const int NW = 3;
typedef scalar[NW] worker_t;

typedef struct {
    int[1,3] length;
    int[0,3] credit;
} job_t;

const job_t jobs[3] = { { 1, 0 }, { length: 2, credit: 1 }, { 3, 3 } };

typedef struct {
    int[0,3] load;    // length of the current job, 0 when idle
    int[0,3] credit;  // credit of the current job
    int[0,7] earned;  // credit earned so far, modulo 8
} worker_state_t;

worker_state_t ws[worker_t];
chan take[worker_t], finish[worker_t];

chan priority take < finish;

process Worker(const worker_t w) {
    clock x;
    state idle, busy { x <= ws[w].load };
    init idle;
    trans
        idle -> busy { sync take[w]?; assign x = 0; },
        busy -> idle {
            guard x == ws[w].load;
            sync finish[w]!;
            assign ws[w].earned = (ws[w].earned + ws[w].credit) % 8, ws[w].load = 0,
                   ws[w].credit = 0;
        };
}

process Dispatcher() {
    state ready;
    init ready;
    trans
        ready -> ready {
            select w : worker_t, j : int[0,2];
            guard ws[w].load == 0;
            sync take[w]!;
            assign ws[w].load = jobs[j].length, ws[w].credit = jobs[j].credit;
        },
        ready -> ready { select w : worker_t; sync finish[w]?; };
}

system Dispatcher < Worker;
