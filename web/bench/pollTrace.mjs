// What a page's polls cost its renderer's main thread, read from a Chromium trace.
// A poll is found by the task that sends its first read (the page sends all its reads from that
// one timer task). It owns every main-thread task from that task on, through the answers'
// arrival and their handling, until the thread has been quiet for QUIET_MS once every read has
// finished loading. A task of something else that happens to run inside that span counts too, so
// the figure errs on the high side. Tasks are the scheduler's RunTask events: a task with its
// microtasks, as DevTools' performance panel shows them.
export const POLL_TRACE_CATEGORIES = ['devtools.timeline', 'disabled-by-default-devtools.timeline'];

const QUIET_MS = 50;

// Top-level tasks only: a nested run loop reports tasks inside tasks.
function outermost(tasks) {
  const out = [];
  let end = -Infinity;
  for (const task of tasks) {
    if (task.ts < end) continue;
    out.push(task);
    end = task.ts + task.dur;
  }
  return out;
}

/**
 * Per poll, in milliseconds: `tasks` (the sum of the poll's tasks), `count`, `span` (from its
 * first task's start to its last task's end); and `all`, the whole main thread's task time over
 * the traced polls, per poll (from the first poll's start to the last poll's start).
 */
export function pollCosts(events, firstReadUrl) {
  const byTask = (a, b) => a.ts - b.ts;
  const sends = events.filter(
    (event) => event.name === 'ResourceSendRequest' && event.args?.data?.url === firstReadUrl,
  );
  if (sends.length < 2) throw new Error(`the trace holds ${sends.length} polls of ${firstReadUrl}`);
  const { pid, tid } = sends[0];
  const onMain = (event) => event.pid === pid && event.tid === tid;
  const tasks = outermost(
    events
      .filter((event) => onMain(event) && event.ph === 'X' && event.name === 'RunTask')
      .sort(byTask),
  );
  const sentIn = (task, event) => event.ts >= task.ts && event.ts <= task.ts + task.dur;
  const allSends = events.filter((event) => onMain(event) && event.name === 'ResourceSendRequest');
  const finishes = new Map(
    events
      .filter((event) => onMain(event) && event.name === 'ResourceFinish')
      .map((event) => [event.args.data.requestId, event.ts]),
  );
  const polls = [];
  for (const send of sends.sort(byTask)) {
    const first = tasks.findIndex((task) => sentIn(task, send));
    if (first < 0) continue;
    const ids = allSends
      .filter((event) => sentIn(tasks[first], event))
      .map((event) => event.args.data.requestId);
    const loaded = ids.map((id) => finishes.get(id));
    if (loaded.some((ts) => ts === undefined)) continue;
    const lastLoaded = Math.max(...loaded);
    let last = first;
    let end = tasks[first].ts + tasks[first].dur;
    for (let i = first + 1; i < tasks.length; i += 1) {
      const task = tasks[i];
      if (task.ts > lastLoaded && task.ts - end > QUIET_MS * 1000) break;
      last = i;
      end = Math.max(end, task.ts + task.dur);
    }
    const own = tasks.slice(first, last + 1);
    polls.push({
      start: tasks[first].ts,
      reads: ids.length,
      count: own.length,
      tasks: own.reduce((sum, task) => sum + task.dur, 0) / 1000,
      span: (end - tasks[first].ts) / 1000,
    });
  }
  if (polls.length < 2) throw new Error('the trace holds fewer than two whole polls');
  const from = polls[0].start;
  const to = polls.at(-1).start;
  const all = tasks
    .filter((task) => task.ts >= from && task.ts < to)
    .reduce((sum, task) => sum + task.dur, 0);
  return { polls, allPerPoll: all / 1000 / (polls.length - 1) };
}
