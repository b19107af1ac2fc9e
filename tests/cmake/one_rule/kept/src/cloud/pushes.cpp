          // Runs the push only with an API key, and reads the service's answer only for requests
          // that create.
          if (context.has_api_key()) run_push(kind, context, tuning);
          const std::optional<json::Value> taken =
              s.creates ? service_answer(*answer) : std::nullopt;
