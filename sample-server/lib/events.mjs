// Event-stream answers: "data: <json>" blocks separated by a blank line,
// written as the producer goes. The producer learns when the client left, so
// a page that aborts stops the work instead of writing into a closed socket.

export function streamEvents(res, headers, producer) {
  res.writeHead(200, {
    ...headers,
    'Content-Type': 'text/event-stream; charset=utf-8',
    'Cache-Control': 'no-store',
    'X-Accel-Buffering': 'no',
  });
  res.flushHeaders();
  let closed = false;
  const waiting = new Set();
  res.on('close', () => {
    closed = true;
    for (const wake of waiting) wake();
  });
  const out = {
    get closed() {
      return closed;
    },
    send(event) {
      if (!closed) res.write(`data: ${JSON.stringify(event)}\n\n`);
    },
    // A block as given, for tests of what the page does with broken events.
    raw(text) {
      if (!closed) res.write(text);
    },
    // Ends the connection without finishing the body, as a dropped network would.
    cut() {
      closed = true;
      res.socket?.destroy();
    },
    wait(ms) {
      return new Promise((resolve) => {
        if (closed) return resolve();
        const wake = () => {
          clearTimeout(timer);
          waiting.delete(wake);
          resolve();
        };
        const timer = setTimeout(wake, ms);
        waiting.add(wake);
      });
    },
  };
  return producer(out).then(
    () => {
      if (!closed) res.end();
    },
    (error) => {
      process.stderr.write(`event stream: ${error.stack ?? error}\n`);
      out.cut();
    },
  );
}
