          if (context.has_api_key()) run_push(kind, context, tuning);
