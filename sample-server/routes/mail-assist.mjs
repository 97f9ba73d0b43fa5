// The assistant's help with letters: summaries, tasks, prepared replies,
// proofreading and address suggestions.
import { setTimeout as sleep } from 'node:timers/promises';
import { json } from '../lib/http.mjs';
import { boolParam, intParam } from '../lib/query.mjs';
import { flag, text } from '../lib/validate.mjs';
import { tasksInLetter } from '../mail/letter-tasks.mjs';
import { proofread } from '../mail/proofread.mjs';
import { prepareReply } from '../mail/reply.mjs';
import { summarizeLetter, summarizeThread } from '../mail/summary.mjs';
import { letterOf } from './emails.mjs';
import { parseWhen } from '../lib/when.mjs';

// A prepared reply takes the model a moment; the page shows its progress.
const PREPARE_DELAY_MS = 500;
const DAY_MS = 86_400_000;

export function register(router, { state }) {
  router.post('/api/emails/:id/summary', (ctx) => {
    const letter = letterOf(state, ctx.params.id);
    if (letter.summary && !boolParam(ctx.query, 'force', false)) {
      return json({ summary: letter.summary, attachments: letter.summary_attachments });
    }
    return json(summarizeLetter(letter));
  });

  router.post('/api/emails/:id/thread-summary', (ctx) => {
    const letter = letterOf(state, ctx.params.id);
    return json(summarizeThread(state.mailbox.thread(letter)));
  });

  // Creates the tasks the letter asks for; ones already taken from it are
  // not made twice.
  router.post('/api/emails/:id/tasks', (ctx) => {
    const letter = letterOf(state, ctx.params.id);
    const known = new Set(
      state.tasks
        .all()
        .filter((t) => t.source_email_id === letter.id)
        .map((t) => t.title),
    );
    const created = [];
    for (const found of tasksInLetter(letter)) {
      if (known.has(found.title)) continue;
      known.add(found.title);
      const due = found.due_text ? parseWhen(found.due_text, ctx.now, { defaultHour: 18 }) : null;
      const { task } = state.tasks.create({
        title: found.title,
        due_text: found.due_text,
        category: due !== null && due - ctx.now < 2 * DAY_MS ? 'urgent' : 'medium',
        source_email_id: letter.id,
        source_subject: letter.subject,
      });
      created.push(state.tasks.view(task));
    }
    return json(created);
  });

  router.post('/api/emails/:id/draft', async (ctx) => {
    const letter = letterOf(state, ctx.params.id);
    const body = await ctx.json();
    const instruction = text(body, 'instruction', { max: 4000 })?.trim() || null;
    const useCases = flag(body, 'use_cases', false);
    await sleep(PREPARE_DELAY_MS);
    const context = {
      model: state.settings['ollama.draft_model'],
      instructions: Boolean(state.settings['draft.instructions']?.trim()),
      about: Boolean(state.settings['profile.about']?.trim()),
      lessons: state.lessons.filter((l) => l.active).length,
    };
    const prepared = prepareReply(letter, state.mailbox, { instruction, useCases, context });
    letter.triage = prepared.triage;
    return json(prepared);
  });

  router.post('/api/drafts/proofread', async (ctx) => {
    const body = text(await ctx.json(), 'body', { required: true, max: 100_000 });
    return json(proofread(body));
  });

  router.get('/api/contacts', (ctx) => {
    const limit = intParam(ctx.query, 'limit', { min: 1, max: 50, fallback: 8 });
    return json(state.mailbox.contacts(ctx.query.get('q') ?? '', limit));
  });
}
