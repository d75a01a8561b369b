/* Linked lists: nodes taken from a pool in a scattered order, walked,
   searched, reversed and merge-sorted by key. */
#include "bench_program.h"

/* Links a static pool of 192 nodes into a list, looks up some of them, then reverses and sorts it.
   build rewrites every field of every node, so each pass starts from the same list whatever order
   the last one left. The reversal and the sort only relink nodes, and the walk's sum depends on
   order, so it is taken again after each. */
struct node {
    struct node* next;
    uint32_t key;
    uint32_t value;
};

#define NODES 192
static struct node pool[NODES];

static NOINLINE struct node* build(uint32_t seed) {
    struct node* head = 0;
    uint32_t i, x = seed;
    for (i = 0; i < NODES; i++) {
        /* 97 is prime to NODES: every slot once, far from its neighbours */
        struct node* n = &pool[(i * 97u) % NODES];
        x = x * 1664525u + 1013904223u;
        n->key = x >> 16;
        n->value = i;
        n->next = head;
        head = n;
    }
    return head;
}

static NOINLINE uint32_t walk_sum(const struct node* n) {
    uint32_t s = 0;
    for (; n; n = n->next) s = s * 3u + n->key;
    return s;
}

static NOINLINE const struct node* find(const struct node* n, uint32_t value) {
    for (; n; n = n->next)
        if (n->value == value) return n;
    return 0;
}

static NOINLINE struct node* reverse(struct node* n) {
    struct node* prev = 0;
    while (n) {
        struct node* next = n->next;
        n->next = prev;
        prev = n;
        n = next;
    }
    return prev;
}

static struct node* merge(struct node* a, struct node* b) {
    struct node head, *t = &head;
    while (a && b) {
        /* On a tie <= takes from a, and sort passes the first half as a, which keeps equal keys in
           order. */
        if (a->key <= b->key) {
            t->next = a;
            a = a->next;
        } else {
            t->next = b;
            b = b->next;
        }
        t = t->next;
    }
    t->next = a ? a : b;
    return head.next;
}

static NOINLINE struct node* sort(struct node* n) {
    struct node *slow, *fast, *second;
    if (!n || !n->next) return n;
    slow = n;
    /* Starting one node ahead stops slow at the first of two nodes. From n itself, slow would
       reach the second, leave the other half empty and sort the same pair forever. */
    fast = n->next;
    while (fast && fast->next) {
        slow = slow->next;
        fast = fast->next->next;
    }
    second = slow->next;
    slow->next = 0;
    return merge(sort(n), sort(second));
}

static uint32_t run(uint32_t seed) {
    struct node* head = build(seed);
    uint32_t h = walk_sum(head), i;
    for (i = 0; i < 24; i++) {
        const struct node* f = find(head, (i * 37u) % NODES);
        h = h * 31u + (f ? f->key : 0xFFFFu);
    }
    head = reverse(head);
    h ^= walk_sum(head);
    head = sort(head);
    h = h * 7u + walk_sum(head);
    /* i ends as the node count, 192, so a node lost in relinking changes the result too. */
    for (i = 1; head->next; head = head->next, i++)
        if (head->key > head->next->key) return 0;   /* not sorted */
    return h + i;
}

BENCH_MAIN(42, 0xb3531e35)
