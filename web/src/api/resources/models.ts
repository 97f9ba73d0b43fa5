// The language models: those the server offers, those held in memory, and what runs right now.
import { callJson } from '../client';
import { polledRead, type ReadOptions } from './polled';
import { count, isRow, list, records, requiredText, row, text } from './shape';

export type ModelProvider = 'local' | 'openrouter' | 'polza' | (string & {});

export interface Model {
  name: string;
  display_name: string;
  provider: ModelProvider;
}

export function parseModel(value: unknown): Model {
  const item = row(value);
  const name = requiredText(item.name);
  return {
    name,
    display_name: text(item.display_name) || name,
    provider: text(item.provider) || 'local',
  };
}

export async function fetchModels(): Promise<Model[]> {
  return records(await callJson<unknown>('/api/models'), parseModel);
}

/**
 * Who runs a model: the list's word for it, else the part before "::" in a name such as
 * "openrouter::some-model", else the local server.
 */
export function providerOf(name: string, models: readonly Model[]): ModelProvider {
  const known = models.find((model) => model.name === name);
  if (known) return known.provider;
  const separator = name.indexOf('::');
  return separator > 0 ? name.slice(0, separator) : 'local';
}

export const isCloud = (provider: ModelProvider): boolean => provider !== 'local';

export interface LoadedModels {
  /** False when the server cannot tell what the model runner holds. */
  available: boolean;
  total_bytes: number;
  models: { name: string }[];
}

const readLoadedModels = polledRead((answer): LoadedModels => {
  const item = row(answer);
  return {
    available: item.available === true,
    total_bytes: count(item.total_bytes) ?? 0,
    models: list(item.models).flatMap((model) =>
      isRow(model) && typeof model.name === 'string' ? [{ name: model.name }] : [],
    ),
  };
});

/** Polled: an unchanged answer gives back the same value. */
export async function fetchLoadedModels(options: ReadOptions = {}): Promise<LoadedModels> {
  return readLoadedModels('/api/models/loaded', options);
}

/** The kind of work the models are busy with (a job type), or null when idle. */
export async function fetchModelActivity(): Promise<string | null> {
  const answer = await callJson<unknown>('/api/models/activity', { cache: 'no-store' });
  return isRow(answer) ? text(answer.type) : null;
}
