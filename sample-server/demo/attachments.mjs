// Attachment records for demo letters. Each knows what reading it would
// give, so "read attachments" and summaries can account for every file.
import { csv, docx, pdf, wav, zip } from './files.mjs';
import * as pictures from './pictures.mjs';

const record = (filename, content_type, bytes, reading) => ({
  filename,
  content_type,
  bytes,
  reading,
  status: 'pending',
  error: null,
});

const ok = (text) => ({ status: 'ok', text, error: null });

// Pictures repeat across letters; each is drawn once.
const drawn = new Map();
function draw(name, args) {
  const key = `${name}:${JSON.stringify(args)}`;
  if (!drawn.has(key)) drawn.set(key, pictures[name](...args));
  return drawn.get(key);
}

export const pdfDoc = (filename, title, paragraphs) =>
  record(
    filename,
    'application/pdf',
    pdf(title, paragraphs),
    ok([title, ...paragraphs].join('\n')),
  );

export const textFile = (filename, text) =>
  record(filename, 'text/plain; charset=utf-8', Buffer.from(text, 'utf8'), ok(text));

export const csvFile = (filename, rows) =>
  record(
    filename,
    'text/csv; charset=utf-8',
    csv(rows),
    ok(rows.map((r) => r.join('; ')).join('\n')),
  );

export const docxFile = (filename, paragraphs) =>
  record(
    filename,
    'application/vnd.openxmlformats-officedocument.wordprocessingml.document',
    docx(paragraphs),
    ok(paragraphs.join('\n')),
  );

export const picture = (filename, name) =>
  record(filename, 'image/png', draw(name, []), { status: 'empty', text: '', error: null });

export const voiceNote = (filename, seconds) =>
  record(filename, 'audio/wav', wav(seconds), {
    status: 'unsupported',
    text: null,
    error: 'Аудиофайлы не читаются',
  });

export const archive = (filename, entries) =>
  record(filename, 'application/zip', zip(entries), {
    status: 'unsupported',
    text: null,
    error: 'Архивы не распаковываются',
  });

// A PDF cut off in transfer: the bytes stop in the middle of the file.
export function brokenPdf(filename, title) {
  const whole = pdf(title, ['Документ повреждён при пересылке.']);
  return record(filename, 'application/pdf', whole.subarray(0, Math.floor(whole.length / 2)), {
    status: 'error',
    text: null,
    error: 'Файл повреждён: нет таблицы объектов',
  });
}

export const invitation = (filename, { uid, summary, start, end, location, organizer }) => {
  const stamp = (ms) =>
    new Date(ms)
      .toISOString()
      .replace(/[-:]/g, '')
      .replace(/\.\d{3}/, '');
  const text = [
    'BEGIN:VCALENDAR',
    'VERSION:2.0',
    'PRODID:-//Zarechny Education Office//Calendar//RU',
    'METHOD:REQUEST',
    'BEGIN:VEVENT',
    `UID:${uid}`,
    `DTSTAMP:${stamp(start - 86_400_000)}`,
    `DTSTART:${stamp(start)}`,
    `DTEND:${stamp(end)}`,
    `SUMMARY:${summary}`,
    `LOCATION:${location}`,
    `ORGANIZER;CN=${organizer.name}:mailto:${organizer.address}`,
    'END:VEVENT',
    'END:VCALENDAR',
    '',
  ].join('\r\n');
  return record(
    filename,
    'text/calendar; charset=utf-8; method=REQUEST',
    Buffer.from(text, 'utf8'),
    ok(text),
  );
};

export const inlinePicture = (cid, name, ...args) => ({
  cid,
  content_type: 'image/png',
  bytes: draw(name, args),
});
