import { errorMessage } from '@/lib/errorMessage';

// The sections show a failure of their own calls in the error's text form: "Error: " and the
// message, as the error object itself prints.
export const failureText = (failure: unknown): string => `Error: ${errorMessage(failure)}`;
